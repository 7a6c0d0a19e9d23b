/*
 * Keeps an icon file as one string of bytes and reads the size out of it on demand. Loading checks
 * a local copy and swaps it in last.
 */
#include "Icon.h"

#include "Bytes.h"
#include "ClassBuilder.h"
#include "Stream.h"

namespace {

constexpr std::size_t directorySize = 6;
constexpr std::size_t entrySize = 16;

} // namespace

const TClass& TIcon::StaticClass() {
    static const TClass iconClass = TClassBuilder<TIcon>("TIcon", TGraphic::StaticClass()).Build();
    return iconClass;
}

// An entry gives 0 for 256 pixels.
int TIcon::Width() const {
    // The first entry's width byte maps to 1 to 256 without a branch: 32 gives (32 + 255) % 256 +
    // 1 = 32, and 0 gives 256.
    return Empty() ? 0 : (static_cast<std::uint8_t>(bytes_[directorySize]) + 255) % 256 + 1;
}

int TIcon::Height() const {
    return Empty() ? 0 : (static_cast<std::uint8_t>(bytes_[directorySize + 1]) + 255) % 256 + 1;
}

void TIcon::SaveToStream(TStream& stream) const {
    stream.WriteBuffer(bytes_.data(), bytes_.size());
}

void TIcon::LoadFromStream(TStream& stream) {
    const std::int64_t available = stream.Size() - stream.Position();
    // A position past the end would become a huge unsigned count, so it is taken as no bytes.
    std::string bytes =
        stream.ReadBytes(static_cast<std::size_t>(std::max<std::int64_t>(available, 0)));
    if (!bytes.empty()) {
        const auto* directory = reinterpret_cast<const std::uint8_t*>(bytes.data());
        const std::size_t count = bytes.size() >= directorySize ? loadLE16(directory + 4) : 0;
        // The size test comes first, so a short file is refused before its fields are read; one
        // image needs at least 6 + 16 = 22 bytes.
        if (bytes.size() < directorySize || loadLE16(directory) != 0 ||
            loadLE16(directory + 2) != 1 || count == 0 ||
            bytes.size() < directorySize + entrySize * count)
            throw EInvalidGraphic("Icon image is not valid");
    }
    bytes_ = std::move(bytes);
    Changed();
}

void TIcon::Assign(const TPersistent& source) {
    const auto* icon = dynamic_cast<const TIcon*>(&source);
    if (!icon) {
        TGraphic::Assign(source);
        return;
    }
    bytes_ = icon->bytes_;
    Changed();
}
