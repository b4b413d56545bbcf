#pragma once

// Memory the allocator keeps after it was freed. Declared here and defined by the platform layer
// of each system, as the allocators differ.
namespace heaptrim {
// Hands the heap's free pages back to the system, so that they no longer count as the process's
// resident memory; does nothing where the allocator cannot be asked to.
void returnFreePages();
} // namespace heaptrim
