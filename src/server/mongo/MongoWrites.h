#pragma once

#include "common/logging/Trace.h"
#include "platform/mongo/MongoClient.h"

namespace Zelmor::Server {

// Logs a write the server refused, under the store's tag; nothing for a write it took.
inline void LogRefusedWrite(const Mongo::WriteResult& p_result, const char* p_tag) {
  if (p_result.Failed())
    Trace::TLog(nullptr, LogLevel::Error, p_tag,
                [&p_result] { return "Database write error : " + p_result.errorMessage; });
}

}  // namespace Zelmor::Server
