#include "utils/PageMemory.h"

#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace corvane {

namespace {

std::size_t wholePages(std::size_t bytes)
{
    static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

} // namespace

void *PageMemory::do_allocate(std::size_t bytes, std::size_t alignment)
{
    // Pages are aligned beyond anything a tree node asks for.
    if (alignment > std::size_t(sysconf(_SC_PAGESIZE)))
        throw std::bad_alloc();
    void *p = mmap(nullptr, wholePages(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    return p;
}

void PageMemory::do_deallocate(void *p, std::size_t bytes, std::size_t)
{
    munmap(p, wholePages(bytes));
}

} // namespace corvane
