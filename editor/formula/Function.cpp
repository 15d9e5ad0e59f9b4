/*
 * Allocates TParameterList objects with a hidden header placed just before each list. The header
 * records the node arena the memory came from, or null for the heap. Arena allocation adds a hold
 * on the arena, and operator delete reads the header to release that hold or to free the heap
 * block. The placement delete lets a list whose constructor throws be undone the same way.
 */
#include "editor/formula/Function.h"

#include "editor/formula/NodeArena.h"

#include <new>

namespace bilvor {

namespace {

// Placed before each list: the arena the list was cut from, or null for the heap.
struct alignas(std::max_align_t) TListHeader {
    TNodeArena* Arena;
};

void* AfterHeader(void* memory, TNodeArena* arena) {
    auto* header = new (memory) TListHeader{arena};
    // The list is constructed in the memory just past the header.
    return header + 1;
}

} // namespace

void* TParameterList::operator new(std::size_t size) {
    return AfterHeader(::operator new(sizeof(TListHeader) + size), nullptr);
}

void* TParameterList::operator new(std::size_t size, TNodeArena& arena) {
    void* memory = arena.Allocate(sizeof(TListHeader) + size, alignof(TListHeader));
    // Each hold taken here is matched by the Release in operator delete; the arena memory itself
    // is not handed back there.
    arena.Hold();
    return AfterHeader(memory, &arena);
}

void TParameterList::operator delete(void* list) {
    if (!list)
        return;
    // Steps back from the list to the header written by AfterHeader.
    TListHeader* header = static_cast<TListHeader*>(list) - 1;
    if (header->Arena)
        header->Arena->Release();
    else
        ::operator delete(header);
}

// C++ calls this form only when the constructor throws after an arena new; forwarding it releases
// the hold just taken.
void TParameterList::operator delete(void* list, TNodeArena&) {
    operator delete(list);
}

} // namespace bilvor
