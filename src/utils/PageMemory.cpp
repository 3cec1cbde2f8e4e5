#include "utils/PageMemory.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace corvane {

namespace {

// Each block starts with its mapping's length: the size handed back to
// deallocate cannot be trusted (Boost.JSON's monotonic buffer returns its
// blocks without their headers), and a page left mapped per block adds up.
constexpr std::size_t kHeader = alignof(std::max_align_t);

std::size_t pageSize()
{
    static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    return page;
}

} // namespace

void *PageMemory::do_allocate(std::size_t bytes, std::size_t alignment)
{
    if (alignment > kHeader || bytes > SIZE_MAX - kHeader - pageSize())
        throw std::bad_alloc();
    const std::size_t length = (bytes + kHeader + pageSize() - 1) / pageSize() * pageSize();
    void *base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        throw std::bad_alloc();
    *static_cast<std::size_t *>(base) = length;
    return static_cast<std::byte *>(base) + kHeader;
}

void PageMemory::do_deallocate(void *p, std::size_t, std::size_t)
{
    void *base = static_cast<std::byte *>(p) - kHeader;
    munmap(base, *static_cast<const std::size_t *>(base));
}

} // namespace corvane
