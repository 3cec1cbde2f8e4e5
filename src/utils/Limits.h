#pragma once

#include <cstddef>
#include <cstdint>

// How much outside input the launcher takes in before it refuses it. The
// catalogue, the configuration and the device's messages come from places we
// do not control; beyond these sizes they are faults, not data. Variables only
// so that tests can lower them; the product never changes them.
namespace corvane::limits {

constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = 1024 * KiB;

// About three times a 10,000-entry catalogue with its pictures.
inline std::int64_t catalogueBytes{256 * MiB};
// The version document is one small object.
inline std::int64_t versionBytes{64 * KiB};
// One text of additional licence terms; its address comes from a container's author.
inline std::int64_t licenseBytes{1 * MiB};
// The launch configuration is a page of keys.
inline std::int64_t configBytes{1 * MiB};
// Device payloads: one word or flag (architecture, version, replication state)...
inline std::int64_t deviceShortText{1 * KiB};
// ...or a list or map of names (installed, errors, addresses, screens).
inline std::int64_t deviceListOrMap{1 * MiB};

// Deeper JSON is refused by the readers instead of being walked: no document
// of ours nests beyond a handful of levels.
constexpr std::size_t jsonDepth = 32;

} // namespace corvane::limits
