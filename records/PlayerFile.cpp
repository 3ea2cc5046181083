// Opening, creating and searching the player's record file.
#include "records/PlayerFile.h"

PlayerFile::~PlayerFile() { Close(); }
int PlayerFile::Open(const std::string&) { return -1; }
int PlayerFile::Create(const std::string&) { return -1; }
void PlayerFile::Close() {}
void PlayerFile::Lookup(Board*, std::string& out) { out.clear(); }
bool PlayerFile::Store(Board*, const std::string&) { return false; }
