// The English words of what the window shows: the front ends word the controller's news with them.
#pragma once

#include <cstdint>
#include <string>

#include "board/MoveEngine.h"

// The player box while no record file is open: solutions are then not kept. Short enough for the box.
inline constexpr char NotSavedPlayerText[] = "(not saved)";

enum class Counter { Pushes, Moves, InLine, Change, Steps };
inline constexpr Counter AllCounters[] = {Counter::Pushes, Counter::Moves, Counter::InLine, Counter::Change,
                                          Counter::Steps};

// "of 12": beside the level number.
std::string LevelCountText(std::uint32_t levelCount);
// The player's name, or the words for play that is not saved.
std::string PlayerText(const std::string& name);
// One counter of the status line, as " Pushes 3" or " In-line: 1".
std::string CounterText(Counter which, const MoveCounts& counts);
