#pragma once
// Tunable constants: a marked constant leaves, in the program image, a 5-byte slot followed by
// "ENGINEMODVAL", its source path, its sequence number, a comma and its line. Alt+R re-reads the
// source files of the constants in use and stores the values found at their marks ("M(" or
// "M1(" … "M9(") in value records, which the constants use from then on.
#include <map>
#include <string>

namespace Engine {

struct ModValRecord {
    bool mSet = false; // a reload has parsed a value
    int mInt = 0;
    double mDouble = 0.0;
    std::string mString;
};

// Re-reads the source files of the registered sites; true when one of them changed. Errors and
// the "no change" warning are shown in message boxes.
bool ReloadModVals();
// Registers the site of `slot` (its needs-registration byte cleared, bytes 1-4 the record's
// 1-based number) and returns its record.
ModValRecord* RegisterModValSite(char* slot);
// The record of a registered slot; null while it still needs registration.
ModValRecord* GetModValRecord(const char* slot);
// Finds every site in the program image.
void ScanModValSites();
// Splits "%d,%d" off the end of `text`: "c:\\a.cpp12,34" gives "c:\\a.cpp", 12 and 34. On
// failure the text stays as it was.
bool SplitTrailingNumbers(std::string& text, int& first, int& second);
// Seconds since 1970 of the file's last write; 0 when it does not exist.
int GetFileWriteTime(const std::string& path);

// The value parsers, each given the text after a mark's opening parenthesis.
bool ParseModValString(const std::string& text, std::string& out);
bool ParseModValInt(const std::string& text, int& out);
bool ParseModValDouble(const std::string& text, double& out);
// Names the integer parser knows (none unless a program adds them).
std::map<std::string, int>& ModValNamedConstants();

} // namespace Engine
