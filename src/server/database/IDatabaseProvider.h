#pragma once

namespace Zelmor::Server {

// The base of every role store.
class IDatabaseProvider {
 public:
  virtual ~IDatabaseProvider() = default;
  // Called once, when the store is registered.
  virtual void InitializeDatabase() = 0;
};

}  // namespace Zelmor::Server
