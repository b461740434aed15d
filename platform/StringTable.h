// The string table: texts keyed by number, read from resources/strings.txt ("id<TAB>text" lines;
// \n, \t and \\ escapes; lines starting with '#' are comments).
#pragma once

#include <string>
#include <string_view>

// The entry id copied into the shared 300-character buffer (at most 299 characters), or
// "Error string resource not found". The next look-up overwrites the buffer.
const char* LoadResourceString(int id);

// Where the table is read from. Default: $TESSARY_RESOURCE_DIR/strings.txt, else
// resources/strings.txt beside the program, else strings.txt beside the program, else
// ../resources/strings.txt from the program's directory. Setting a path drops the loaded table.
void SetStringTablePath(const std::string& path);
// Replaces the table by the one given in memory (tests, fuzzers).
void LoadStringTableFromBytes(std::string_view bytes);
// Forgets the loaded table; the next look-up reads it again.
void ResetStringTable();
// The entry, or false when missing.
bool FindResourceString(int id, std::string& text);
