#pragma once

namespace Tarvo {

// Registers the asset types of the match record (the id table, the history, the in-memory
// snapshot) under their content type names. Safe to call more than once.
void RegisterRecordTypes();

}  // namespace Tarvo
