#pragma once
// The choice of the next card worked out plainly from its rules, over the
// rows as SQLite holds them in the database file, through a connection of
// its own. It shares no code with the program's choice (no study model, no
// kept rows, no store cursor or time helper), so the tests of the choice
// hold the program to it: a fault in the program's walk shows as another
// card.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "store/Random.h"

namespace dorvane::test {

class PlainChoice {
public:
    // Directions as the study model numbers them: 1 forward, 2 reverse.
    struct Card {
        bool found = false;
        std::string cardId;  // as stored
        std::string front;
        int direction = 0;
        bool coin = false;  // a coin chose between the two directions
        // What the two directions' candidates are weighed by: the
        // introduction order or the early-review counter, then the next
        // review.
        std::int64_t order = 0;
        std::int64_t nextReview = 0;
    };
    struct Ready : Card {
        // The smallest interval of every row within the cutoff.
        float smallest = std::numeric_limits<float>::max();
    };

    explicit PlainChoice(const std::string& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << path;
        sqlite3_busy_timeout(mDb, 10000);
    }
    ~PlainChoice() { sqlite3_close(mDb); }
    PlainChoice(const PlainChoice&) = delete;
    PlainChoice& operator=(const PlainChoice&) = delete;

    // The most overdue card due now among the rows whose stored next review
    // is before now + seconds.
    Ready ReadyCard(std::int32_t category, int directions, std::int64_t now, std::int32_t seconds) {
        Ready ready;
        float best = 0.0f;
        // A cutoff past the latest second a next review is stored at reads
        // up to that second.
        const std::int64_t cutoff = std::min<std::int64_t>(now + seconds, 2147483646);
        for (int direction : {1, 2}) {
            if (!(directions & direction)) continue;
            // Ties keep the earlier row: forward before reverse, and within
            // a direction the earlier stored next review, then the earlier
            // row of the table.
            const std::string sql = "SELECT CardId, Front, " + Col("LastReview", direction) + ", " +
                                    Col("ReviewInterval", direction) + " FROM Cards WHERE " +
                                    Studied(direction, 1) + " AND " + Col("NextReview", direction) +
                                    " < ?2 ORDER BY " + Col("NextReview", direction) + ", ROWID";
            Query(sql, {category, cutoff}, [&](sqlite3_stmt* s) {
                const float interval = static_cast<float>(sqlite3_column_double(s, 3));
                // Every row within the cutoff counts for the smallest
                // interval, due or not.
                if (!(interval > ready.smallest)) ready.smallest = interval;
                const std::int64_t last = StoredTime(sqlite3_column_int64(s, 2));
                // A candidate only when its next review is before now.
                if (!(last + WholeSeconds(interval) < now)) return;
                // Seconds since the last review over the interval, in 32-bit
                // floats; an interval below one second is the most overdue.
                const float ratio = interval < 1.0f ? std::numeric_limits<float>::max()
                                                    : static_cast<float>(now - last) / interval;
                // Only a strictly greater ratio replaces the card taken.
                if (ready.found && !(ratio > best)) return;
                best = ratio;
                Take(ready, s, direction, 0, 0);
            });
        }
        return ready;
    }

    // The cards due now: stored next review before now.
    std::int32_t ReadyCount(std::int32_t category, int directions, std::int64_t now) {
        std::int32_t count = 0;
        for (int direction : {1, 2}) {
            if (!(directions & direction)) continue;
            Query("SELECT count(*) FROM Cards WHERE " + Studied(direction, 1) + " AND " +
                      Col("NextReview", direction) + " < ?2",
                  {category, now}, [&](sqlite3_stmt* s) { count += sqlite3_column_int(s, 0); });
        }
        return count;
    }

    // The card to show next. Each coin is the next draw of the program's
    // random sequence, as the program draws it.
    Card NextCard(std::int32_t category, int directions, bool duringReview, std::int32_t threshold,
                  std::int64_t now) {
        // During review the rows due within the threshold are weighed,
        // else those due now.
        const Ready ready = ReadyCard(category, directions, now, duringReview ? threshold : 0);
        // During review a new card comes first while every card due within
        // the threshold has a longer interval than it, or none is due
        // within it.
        if (duringReview && static_cast<float>(threshold) < ready.smallest) {
            const Card fresh = NewCard(category, directions);
            if (fresh.found) return fresh;
        }
        // Else the most overdue card due now.
        if (ready.found) return ready;
        // Else the new card with the lowest introduction order.
        const Card fresh = NewCard(category, directions);
        if (fresh.found) return fresh;
        // Else the introduced card with the lowest early-review counter.
        return EarlyCard(category, directions);
    }

private:
    // A column of the direction's schedule: the reverse one's name begins
    // with R.
    static std::string Col(const char* name, int direction) { return (direction == 2 ? "R" : "") + std::string(name); }

    // The category's cards of the direction, not excluded from it, and
    // introduced in it or not.
    static std::string Studied(int direction, int introduced) {
        return std::string("CategoryId = ?1 AND ") + (direction == 2 ? "ReverseX" : "ForwardX") + " = 0 AND " +
               Col("Introduced", direction) + " = " + std::to_string(introduced);
    }

    // A stored time is read by its low 32 bits, as signed seconds.
    static std::int64_t StoredTime(std::int64_t stored) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(stored));
    }

    // The whole seconds that an interval adds to the last review: cut
    // toward zero, held in 32 bits (beyond them the nearest end, as the
    // program keeps them), none for a NaN.
    static std::int64_t WholeSeconds(float interval) {
        if (std::isnan(interval)) return 0;
        return static_cast<std::int64_t>(std::clamp(std::trunc(static_cast<double>(interval)),
                                                    double{std::numeric_limits<std::int32_t>::min()},
                                                    double{std::numeric_limits<std::int32_t>::max()}));
    }

    static void Take(Card& card, sqlite3_stmt* s, int direction, std::int64_t order, std::int64_t nextReview) {
        card.found = true;
        card.cardId = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        card.front = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        card.direction = direction;
        card.order = order;
        card.nextReview = nextReview;
    }

    // The lower order wins, then the earlier next review; on both equal, a
    // draw below half of the random range takes the forward card.
    static Card Between(Card forward, const Card& reverse) {
        if (!forward.found) return reverse;
        if (!reverse.found) return forward;
        if (forward.order != reverse.order) return forward.order < reverse.order ? forward : reverse;
        if (forward.nextReview != reverse.nextReview)
            return forward.nextReview < reverse.nextReview ? forward : reverse;
        Card chosen = Rand() / 32768.0 < 0.5 ? forward : reverse;
        chosen.coin = true;
        return chosen;
    }

    // Each direction's not introduced card with the lowest introduction
    // order (then the earlier row); between the two, the lower order.
    Card NewCard(std::int32_t category, int directions) {
        Card candidates[2];
        for (int direction : {1, 2}) {
            if (!(directions & direction)) continue;
            Query("SELECT CardId, Front, IntroductionOrder FROM Cards WHERE " + Studied(direction, 0) +
                      " ORDER BY IntroductionOrder, ROWID LIMIT 1",
                  {category}, [&](sqlite3_stmt* s) {
                      Take(candidates[direction - 1], s, direction, sqlite3_column_int(s, 2), 0);
                  });
        }
        return Between(candidates[0], candidates[1]);
    }

    // Each direction's introduced card with the lowest early-review counter,
    // then the earliest stored next review (then the earlier row); between
    // the two, the lower counter, then the earlier next review as the
    // schedule gives it.
    Card EarlyCard(std::int32_t category, int directions) {
        Card candidates[2];
        for (int direction : {1, 2}) {
            if (!(directions & direction)) continue;
            Query("SELECT CardId, Front, " + Col("ERC", direction) + ", " + Col("LastReview", direction) + ", " +
                      Col("ReviewInterval", direction) + " FROM Cards WHERE " + Studied(direction, 1) +
                      " ORDER BY " + Col("ERC", direction) + ", " + Col("NextReview", direction) +
                      ", ROWID LIMIT 1",
                  {category}, [&](sqlite3_stmt* s) {
                      const float interval = static_cast<float>(sqlite3_column_double(s, 4));
                      Take(candidates[direction - 1], s, direction, sqlite3_column_int(s, 2),
                           StoredTime(sqlite3_column_int64(s, 3)) + WholeSeconds(interval));
                  });
        }
        return Between(candidates[0], candidates[1]);
    }

    void Query(const std::string& sql, const std::vector<std::int64_t>& parameters,
               const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(mDb, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(mDb) << sql;
        for (std::size_t i = 0; i < parameters.size(); ++i)
            sqlite3_bind_int64(s, static_cast<int>(i) + 1, parameters[i]);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) row(s);
        EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(mDb) << sql;
        sqlite3_finalize(s);
    }

    sqlite3* mDb = nullptr;
};

}  // namespace dorvane::test
