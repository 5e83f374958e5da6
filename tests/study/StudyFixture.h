#pragma once
// A card store in a fresh folder with one category, a fixed clock and a
// restarted random sequence, plus helpers to store cards with a given
// schedule. Shared by the scheduler and study-model tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "store/ConfigStore.h"
#include "store/Random.h"
#include "study/StudyModel.h"
#include "support/TempHome.h"

namespace dorvane::test {

inline constexpr std::int64_t kStudyNow = 1700000000;  // seconds since 1970

inline wxDateTime AtSeconds(std::int64_t seconds) { return wxDateTime(wxLongLong(seconds * 1000)); }

// Records what the model would show in its maintenance boxes.
class RecordingNotifier : public MaintenanceNotifier {
public:
    void ShowMaintenanceMessage(const wxString& caption, const wxString& text) override {
        messages.emplace_back(caption, text);
    }
    std::vector<std::pair<wxString, wxString>> messages;
};

class StudyFixture : public testing::Test {
protected:
    void SetUp() override {
        SetNowForTesting(kStudyNow);
        SeedRandForTesting();
        OpenConfig()->DeleteEntry("CurrentCategory");
        path = MakeTempDir("study") + "/cards.db";
        db = std::make_unique<CardDatabase>();
        ASSERT_EQ(db->Open(path), 0);
        ASSERT_EQ(db->CategoryInsert("Default"), 0);
        category = CategoryIdOf("Default");
    }
    void TearDown() override {
        db.reset();
        SetNowForTesting(std::nullopt);
        SeedRandForTesting();
    }

    std::int32_t CategoryIdOf(const wxString& name) {
        CategoryList list;
        EXPECT_EQ(db->ReadCategoryByName(name, list), 0);
        return list.empty() ? -1 : list.front().Id;
    }

    // A card of the fixture's category, never introduced in either direction.
    FlashCard NewCard(const wxString& front, std::int32_t order = 0) {
        FlashCard card;
        card.Front = front;
        card.Back = front + " back";
        card.CategoryId = category;
        card.IntroductionOrder = order;
        return card;
    }

    // An introduced schedule reviewed `elapsed` seconds ago.
    static void Schedule(ReviewState& state, float interval, std::int64_t elapsed, std::int32_t erc = 0,
                         std::uint8_t lastScore = 3) {
        state.Introduced = true;
        state.ReviewInterval = interval;
        state.LastReview = AtSeconds(kStudyNow - elapsed);
        state.ERC = erc;
        state.LastScore = lastScore;
    }

    FlashCard Due(const wxString& front, float interval, std::int64_t elapsed, std::int32_t erc = 0) {
        FlashCard card = NewCard(front);
        Schedule(card.Forward, interval, elapsed, erc);
        return card;
    }

    FlashCard DueReverse(const wxString& front, float interval, std::int64_t elapsed, std::int32_t erc = 0) {
        FlashCard card = NewCard(front);
        Schedule(card.Reverse, interval, elapsed, erc);
        return card;
    }

    // A model over the fixture's store studying the given directions.
    std::unique_ptr<StudyModel> Model(int directions = kForwardDirectionBit) {
        auto model = std::make_unique<StudyModel>(db.get());
        model->SetReviewDirections(directions);
        return model;
    }

    CardId Add(FlashCard card) {
        GenerateCardId(card.CardId);
        EXPECT_EQ(db->InsertFlashCard(card), 0);
        return card.CardId;
    }

    FlashCard Read(const CardId& id) {
        FlashCardList list;
        EXPECT_EQ(db->ReadFlashCardById(list, id), 0);
        EXPECT_EQ(list.size(), 1u);
        return list.empty() ? FlashCard() : list.front();
    }

    std::string path;
    std::unique_ptr<CardDatabase> db;
    std::int32_t category = -1;
};

}  // namespace dorvane::test
