#pragma once
// The flags and answers of the system message box, with the values callers pass and compare.
#include <string>

namespace Engine {

constexpr int kMessageBoxOk = 0x00;
constexpr int kMessageBoxOkCancel = 0x01;
constexpr int kMessageBoxYesNo = 0x04;
constexpr int kMessageBoxIconError = 0x10;
constexpr int kMessageBoxIconQuestion = 0x20;
constexpr int kMessageBoxIconWarning = 0x30;
constexpr int kMessageBoxIconInformation = 0x40;
constexpr int kMessageBoxYesNoQuestion = kMessageBoxYesNo | kMessageBoxIconQuestion;

constexpr int kMessageBoxAnswerOk = 1;
constexpr int kMessageBoxAnswerYes = 6;
constexpr int kMessageBoxAnswerNo = 7;

// Shows a system message box with these flags; returns its answer.
int ShowSystemMessageBox(const std::wstring& text, const std::wstring& title, int flags);

} // namespace Engine
