#pragma once
#include <memory>

namespace dorvane {

class CardDatabase;

// Opens the card database in its place (see DatabasePlace.h), making its
// folder when needed. On failure the user is told in a modal box without a
// parent, and null comes back. Each call opens a connection of its own.
std::unique_ptr<CardDatabase> OpenDatabase();

}  // namespace dorvane
