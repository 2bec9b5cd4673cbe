// SoftReal against the x87 on operands taken from the input: every operation
// must give the same bits and the same flags. The first byte says how the
// operands are read: as two raw 80-bit patterns, or as a first pattern and a
// second one whose exponent is near the first's, where rounding, cancellation
// and underflow are decided.

#include <cstdint>
#include <cstring>

#include "check.hpp"
#include "support/x87_compare.hpp"

namespace {

SoftReal take(const uint8_t*& data, size_t& size)
{
    uint8_t bytes[10] = {};
    size_t n = size < sizeof bytes ? size : sizeof bytes;
    memcpy(bytes, data, n);
    data += n;
    size -= n;
    SoftReal x;
    memcpy(&x.sig, bytes, 8);
    memcpy(&x.se, bytes + 8, 2);
    return x;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    check_masked_environment();
    if (size == 0)
        return 0;
    uint8_t mode = *data++;
    size--;
    SoftReal a = take(data, size);
    SoftReal b = take(data, size);
    if (mode & 1) {
        // b's exponent within 127 places of a's, keeping b's sign.
        int e = (a.se & 0x7FFF) + static_cast<int8_t>(b.se & 0xFF);
        e = e < 0 ? 0 : (e > 0x7FFF ? 0x7FFF : e);
        b.se = static_cast<uint16_t>((b.se & 0x8000) | e);
    }
    std::string found = x87_mismatches(a, b);
    FUZZ_CHECK(found.empty(), "%s", found.c_str());
    return 0;
}
