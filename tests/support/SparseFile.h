// Files far larger than anything the system reads, without the disk space.
#pragma once

#include <cstdint>
#include <string>

// Makes the file at `path` (in TempDir's form) `size` bytes long, sparse: its
// new bytes are zeros that take no room on disk.
void growSparse(const std::string& path, std::uint64_t size);
