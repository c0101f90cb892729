/*
 * Supplies console input lines from either a script or an open descriptor behind one interface. A
 * script is read whole up front, so its lines are handed out from memory, while a descriptor is
 * polled and its bytes gathered until a line break completes a line. Next asks without waiting,
 * and WaitForInput is where a descriptor reader may sleep. Unread steps the line count back as
 * well, so a line put back comes out again under its old number.
 */
#include "ConsoleInput.h"

#include "ConsoleText.h"

#include <cerrno>
#include <fstream>
#include <poll.h>
#include <unistd.h>

namespace Tarvo {

namespace {

class ScriptInput final : public ConsoleInput {
 public:
  ScriptInput(std::vector<std::string> p_lines, std::string p_name)
      : m_lines(std::move(p_lines)), m_name(std::move(p_name)) {}

  Status Next(std::string& o_line, int& o_lineNumber) override {
    if (m_next >= m_lines.size()) return Status::Ended;
    o_line = m_lines[m_next++];
    // m_next has already moved on, so numbers count from 1: the line at index 0 is reported as 1.
    o_lineNumber = static_cast<int>(m_next);
    return Status::Line;
  }
  void WaitForInput(double) override {}
  bool Interactive() const override { return false; }
  std::string Where(int p_lineNumber) const override {
    return Tr("input/scriptLine", {{"n", std::to_string(p_lineNumber)}, {"file", m_name}});
  }
  // The text is ignored because m_lines still holds it; stepping back one is enough.
  void Unread(const std::string&) override {
    if (m_next > 0) --m_next;
  }

 private:
  std::vector<std::string> m_lines;
  std::string m_name;
  std::size_t m_next = 0;
};

class DescriptorInput final : public ConsoleInput {
 public:
  explicit DescriptorInput(int p_descriptor) : m_descriptor(p_descriptor) {}

  Status Next(std::string& o_line, int& o_lineNumber) override {
    Fill(0);
    const auto end = m_buffer.find('\n');
    if (end == std::string::npos) {
      // An unfinished line stays in m_buffer and is looked at again on the next call.
      if (!m_closed) return Status::NotYet;
      if (m_buffer.empty()) return Status::Ended;
      o_line = std::move(m_buffer);  // a last line without its line break
      // A moved-from string has no guaranteed content; clearing it makes the next call report
      // Ended.
      m_buffer.clear();
    } else {
      o_line = m_buffer.substr(0, end);
      m_buffer.erase(0, end + 1);
    }
    if (!o_line.empty() && o_line.back() == '\r') o_line.pop_back();
    o_lineNumber = ++m_count;
    return Status::Line;
  }
  void WaitForInput(double p_seconds) override {
    // A whole line may already be buffered from an earlier read, and polling then would delay it.
    if (m_closed || m_buffer.find('\n') != std::string::npos) return;
    Fill(static_cast<int>(p_seconds * 1000.0));
  }
  bool Interactive() const override { return true; }
  std::string Where(int) const override { return Tr("input/yours"); }
  void Unread(const std::string& p_line) override {
    // Goes in front of bytes already read, with its break restored so that Next finds a complete
    // line.
    m_buffer.insert(0, p_line + "\n");
    if (m_count > 0) --m_count;
  }

 private:
  // Reads what is there, waiting up to p_milliseconds for the first bytes.
  void Fill(int p_milliseconds) {
    while (!m_closed) {
      pollfd poller{m_descriptor, POLLIN, 0};
      const int ready = poll(&poller, 1, p_milliseconds);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return;
      char bytes[4096];
      const ssize_t count = read(m_descriptor, bytes, sizeof bytes);
      if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (count <= 0) {
        m_closed = true;  // end of input (or a read error, which ends it as well)
        return;
      }
      m_buffer.append(bytes, static_cast<std::size_t>(count));
      // Only the first poll waits; later rounds just drain what has arrived.
      p_milliseconds = 0;
    }
  }

  int m_descriptor;
  std::string m_buffer;
  bool m_closed = false;
  int m_count = 0;
};

}  // namespace

std::unique_ptr<ConsoleInput> ConsoleInput::FromScript(const std::filesystem::path& p_file, std::string& o_error) {
  // A folder opens as a stream on this system and then reads as nothing: say what it is.
  std::error_code ec;
  // A missing path passes this test and is reported by the failed open below.
  if (std::filesystem::exists(p_file, ec) && !std::filesystem::is_regular_file(p_file, ec)) {
    o_error = "cannot read the script " + p_file.string() + ": not a file";
    return nullptr;
  }
  std::ifstream in(p_file);
  if (!in) {
    o_error = "cannot read the script " + p_file.string();
    return nullptr;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return std::make_unique<ScriptInput>(std::move(lines), p_file.filename().string());
}

std::unique_ptr<ConsoleInput> ConsoleInput::FromDescriptor(int p_descriptor) {
  return std::make_unique<DescriptorInput>(p_descriptor);
}

}  // namespace Tarvo
