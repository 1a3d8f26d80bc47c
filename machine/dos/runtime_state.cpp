#include "machine/dos/runtime_state.h"

namespace machine {

RuntimeState& RuntimeOf(Pc& pc) {
  std::unique_ptr<ProgramMemory>& memory = pc.program_memory();
  if (!memory) memory = std::make_unique<RuntimeState>(pc);
  // Nothing else on the machine keeps program memory.
  return static_cast<RuntimeState&>(*memory);
}

}  // namespace machine
