#pragma once

#include <boost/json/memory_resource.hpp>

namespace corvane {

// Blocks straight from the kernel, each returned to it when freed. A parse's
// scratch tree would otherwise sit in the worker thread's malloc arena, which
// glibc never shrinks: megabytes that stay resident for the process's life.
class PageMemory final : public boost::json::memory_resource
{
private:
    void *do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void *p, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const boost::json::memory_resource &other) const noexcept override
    {
        return this == &other;
    }
};

} // namespace corvane
