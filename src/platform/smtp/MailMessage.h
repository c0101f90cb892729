#pragma once

#include <string>
#include <vector>

namespace Zelmor::Smtp {

enum class MailPriority { Normal = 0, Low = 1, High = 2 };

// A resource a view refers to by its content id ("cid:logo"), sent inline beside the view.
struct LinkedResource {
  std::string contentId;
  std::string contentType;  // e.g. "image/png"
  std::string filePath;     // read at send time
  std::string data;         // the bytes themselves when there is no file
};

// One rendering of the body: "text/plain" or "text/html", UTF-8.
struct AlternateView {
  std::string contentType;
  std::string content;
  std::vector<LinkedResource> linkedResources;
};

// A prepared mail. Addresses are bare ("name@host"); the sender's display name is separate. BCC
// recipients go into the envelope only.
struct MailMessage {
  std::string fromAddress;
  std::string fromDisplayName;
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::vector<std::string> bcc;
  std::string subject;
  // The body when there is no alternate view.
  std::string body;
  bool isBodyHtml = false;
  std::vector<AlternateView> alternateViews;
  std::vector<std::string> attachmentPaths;
  MailPriority priority = MailPriority::Normal;
};

}  // namespace Zelmor::Smtp
