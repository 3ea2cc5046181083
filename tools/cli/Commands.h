// The zelvorin-cli subcommands. Each takes the words after its name and answers the exit code.
#pragma once

#include <string>
#include <utility>
#include <vector>

class Collection;

using Arguments = std::vector<std::string>;

int RunCheck(const Arguments& args, bool json);
int RunShow(const Arguments& args, bool json);
int RunVerify(const Arguments& args, bool json);
int RunKey(const Arguments& args, bool json);
int RunPlan(const Arguments& args, bool json);
int RunReach(const Arguments& args, bool json);
int RunBoxes(const Arguments& args, bool json);
int RunStore(const Arguments& args, bool json);
int RunLookup(const Arguments& args, bool json);
int RunRecords(const Arguments& args, bool json);
// repair: a new record file of every record that can still be read; the old one kept as .bak.
int RunRepair(const Arguments& args, bool json);
int RunSolve(const Arguments& args, bool json);
// check --lint: the findings of every level that help an author, one line each.
int RunLint(const Arguments& args, bool json);
int RunProgress(const Arguments& args, bool json);
// generate: the random level of a seed, as the game makes it.
int RunGenerate(const Arguments& args, bool json);
// snapshots: a level's snapshots in the player's file of the data folder.
int RunSnapshots(const Arguments& args, bool json);
// normalize: levels trimmed and printed as the level editor saves them.
int RunNormalize(const Arguments& args, bool json);

