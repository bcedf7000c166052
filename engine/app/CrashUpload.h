#pragma once
// The crash report upload: an HTTP/1.1 POST of multipart form data to the report host.
#include "engine/app/HttpTransfer.h"

#include <map>
#include <string>

namespace Engine {

// What one upload sends.
struct CrashUpload {
    std::string reportHost; // host name or address, optionally ":" and a port
    std::string productName;
    std::string productVersion;
    std::string userText;
    std::string errorTitle;
    std::string errorText;
    bool hasDemo = false;
    std::string demoFileName;
    std::map<std::string, std::string> extraFields; // sent first, in name order
};

// The complete request text: request line, headers and body.
std::string BuildCrashReportRequest(const CrashUpload& upload);

// Sends the report with `transfer` (which it resets first).
void SubmitCrashReport(const CrashUpload& upload, HTTPTransfer& transfer);

} // namespace Engine
