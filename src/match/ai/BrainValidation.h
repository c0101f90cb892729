#pragma once

#include <string>

namespace Tarvo {

class BrainBase;

// Load-time check of a brain asset before a mode may use it: every inner brain present and no brain
// reached again through its own wrappers, and the scoring settings of every scoring brain sound. The
// message names the asset at fault.
bool ValidateBrain(const BrainBase* p_brain, std::string& o_error);

}  // namespace Tarvo
