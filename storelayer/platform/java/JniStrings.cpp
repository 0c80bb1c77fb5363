/*
 * Converts text between native UTF-8 and Java's UTF-16 through code points, and reads class names
 * over the same path. ToJavaString decodes bytes into UTF-16 units for NewString; FromJavaString
 * copies a string's units out, joins surrogate pairs and encodes the result again. Both replace
 * malformed input instead of failing, so bad text does not survive a round trip unchanged. Java
 * exceptions from creating a string or asking for a class name go to ThrowIfPending.
 */
#include "storelayer/platform/java/JniStrings.h"

#include <array>
#include <vector>

#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/JniRuntime.h"
#include "storelayer/platform/java/LocalRef.h"

namespace store::java::detail {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `i`, advancing it; invalid input gives U+FFFD.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, as it may start the next character: E2
        // 82 41 gives one U+FFFD and then 'A'.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    static constexpr std::array<char32_t, 4> kMinimum{0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, values past Unicode's end and encoded surrogates. C0 80 decodes to
    // 0, below the two-byte minimum 0x80, so it becomes one U+FFFD and not a NUL.
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return kReplacement;
    }
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

jstring ToJavaString(JNIEnv* env, std::string_view utf8) {
    // UTF-8 never takes fewer bytes than UTF-16 units: short text converts on the stack.
    constexpr std::size_t kOnStack = 128;
    jchar stackUnits[kOnStack];
    std::vector<jchar> heapUnits;
    if (utf8.size() > kOnStack) heapUnits.resize(utf8.size());
    jchar* units = heapUnits.empty() ? stackUnits : heapUnits.data();
    // Most of the layer's text is ASCII: a unit per byte, in a loop the compiler widens.
    std::size_t count = 0;
    while (count < utf8.size() && static_cast<unsigned char>(utf8[count]) < 0x80) {
        units[count] = static_cast<jchar>(utf8[count]);
        ++count;
    }
    // From here the byte index and the unit count part ways, since a sequence of several bytes
    // gives one or two units.
    for (std::size_t i = count; i < utf8.size();) {
        const char32_t cp = DecodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // Splits the 20 bits above 0x10000 into a surrogate pair: U+1F600 leaves 0xF600,
            // giving D83D from the high ten bits and DE00 from the low ten.
            units[count++] = static_cast<jchar>(0xD800 + ((cp - 0x10000) >> 10));
            units[count++] = static_cast<jchar>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            units[count++] = static_cast<jchar>(cp);
        }
    }
    jstring result = env->NewString(units, static_cast<jsize>(count));
    if (result == nullptr) ThrowIfPending(env);  // only a failure leaves an exception
    return result;
}

// `text` must not be null. The units are copied out, so there is no pinned buffer to release if an
// allocation throws.
std::string FromJavaString(JNIEnv* env, jstring text) {
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        // The bounds check comes before the look at the next unit, so a high surrogate at the very
        // end counts as unpaired. D83D DE00 joins to 0x10000 + 0xF400 + 0x200 = U+1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::string ClassNameOf(JNIEnv* env, jclass cls) {
    return ClassNameOf(env, Cache(), cls);
}

// Takes the method id from `c`, because Cache() throws while no JVM is bound.
std::string ClassNameOf(JNIEnv* env, const JniCache& c, jclass cls) {
    LocalRef<jstring> name(env, static_cast<jstring>(env->CallObjectMethod(cls, c.classGetName)));
    // Must come before the name is read: a call that threw has no usable result.
    ThrowIfPending(env);
    return FromJavaString(env, name.get());
}

}  // namespace store::java::detail
