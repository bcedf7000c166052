/*
 * Builds a crash report's whole HTTP request as one string, a multipart form behind its headers,
 * and passes it to the transfer. The body is put together first because the Content-Length header
 * needs its final size.
 */
#include "engine/app/CrashUpload.h"

#include "platform/AtomicFile.h"

namespace Engine {

namespace {

// The header names the boundary as it stands here; in the body two dashes precede it at each part,
// and two more follow it at the very end.
const char* const kBoundary = "---------------------------7d3e1f30eec";

// The disposition brings its own line ends before and after, so the "\r\n" added here makes the
// blank line that separates a part's header from its value.
void AppendField(std::string& body, const std::string& disposition, const std::string& value)
{
    body += "--";
    body += kBoundary;
    body += disposition;
    body += "\r\n";
    body += value;
    body += "\r\n";
}

} // namespace

std::string BuildCrashReportRequest(const CrashUpload& upload)
{
    std::string body;
    for (const auto& [name, value] : upload.extraFields)
        AppendField(body, "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n", value);
    AppendField(body, "\r\nContent-Disposition: form-data; name=\"prod\"\r\n", upload.productName);
    AppendField(body, "\r\nContent-Disposition: form-data; name=\"version\"\r\n", upload.productVersion);
    AppendField(body, "\r\nContent-Disposition: form-data; name=\"usertext\"\r\n", upload.userText);
    AppendField(body, "\r\nContent-Disposition: form-data; name=\"errortitle\"\r\n", upload.errorTitle);
    AppendField(body, "\r\nContent-Disposition: form-data; name=\"errortext\"\r\n", upload.errorText);
    if (upload.hasDemo) {
        // A demo that cannot be read travels as an empty attachment.
        std::string demo;
        platform::ReadWholeFile(upload.demoFileName, demo);
        // This part has a second header line, and its file name is fixed whatever the demo's path
        // is.
        body += "--";
        body += kBoundary;
        body += "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"engine.dmo\"\r\n";
        body += "Content-Type: application/octet-stream\r\n";
        body += "\r\n";
        body += demo;
        body += "\r\n";
    }
    body += "--";
    body += kBoundary;
    body += "--\r\n";

    std::string request = "POST /error_report.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=";
    request += kBoundary;
    request += "\r\nUser-Agent: Mozilla/4.0 (compatible; engine)\r\n";
    request += "Host: " + upload.reportHost + "\r\n";
    // Counts the bytes of the body only, including the closing boundary line.
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    request += "Connection: close\r\n";
    request += "\r\n";
    return request + body;
}

void SubmitCrashReport(const CrashUpload& upload, HTTPTransfer& transfer)
{
    transfer.SendRequestString(upload.reportHost, BuildCrashReportRequest(upload));
}

} // namespace Engine
