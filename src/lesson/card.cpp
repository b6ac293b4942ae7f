#include "lesson/card.h"

#include "common/codepage.h"
#include "lesson/big5inputstream.h"
#include "lesson/eucinputstream.h"
#include "lesson/euckinputstream.h"
#include "lesson/gbinputstream.h"
#include "lesson/lessonformat.h"

// A card is read in three phases from the decoder, driven by the widths of the
// characters (the stream's double-byte flag):
//   characters  a run of double-byte characters (anything single-byte before it
//               is skipped), ended by one single-byte character;
//   reading     skips single-byte characters up to '[' or a double-byte one,
//               then takes everything up to ']' ('/' becomes the separator);
//   meaning     discards the two characters after ']' (normally CR LF), then
//               collects single-byte text up to the next card's characters.
// All three phases always run; the card is valid when all three succeeded.

namespace {

using lessonformat::kCloseBracket;
using lessonformat::kOpenBracket;
using lessonformat::kSeparator;
constexpr std::uint8_t kReadingFlags = 3;

// The next character: directly from a known decoder, else through ReadChar.
template <typename Stream>
std::optional<DecodedChar> Next(Stream& stream) {
    if constexpr (requires { stream.ReadNext(); }) {
        return stream.ReadNext();
    } else {
        return stream.ReadChar();
    }
}

void Fail(CardReadReport* report, CardField field, const JpnInputStream& stream, bool noChar) {
    if (report != nullptr && report->incomplete == CardField::kNone) {
        report->incomplete = field;
        report->fieldEnd = stream.Tell();
        report->noCharacter = noChar;
    }
}

template <typename Stream>
bool ReadCharacters(Stream& stream, CCard& card, CardReadReport* report) {
    if (!stream.IsDoubleByte()) {
        for (;;) {
            const std::optional<DecodedChar> c = Next(stream);
            if (!c) {
                Fail(report, CardField::kCharacters, stream, true);
                return false;
            }
            if (stream.IsDoubleByte()) {
                stream.StepBack(2);
                break;
            }
        }
    }
    bool noChar = false;
    for (;;) {
        const std::optional<DecodedChar> c = Next(stream);
        if (!c || !stream.IsDoubleByte()) {
            noChar = !c;
            break;
        }
        card.characters.Add(JpnChar::Double(c->bytes[0], c->bytes[1]));
    }
    card.characterFlags.SetSize(card.characters.GetCount(), 0);
    if (card.characters.IsEmpty()) {
        Fail(report, CardField::kCharacters, stream, noChar);
        return false;
    }
    return true;
}

template <typename Stream>
bool ReadReading(Stream& stream, JpnChar separator, CCard& card, CardReadReport* report) {
    std::optional<DecodedChar> c;
    for (;;) {
        c = Next(stream);
        if (!c) {
            Fail(report, CardField::kReading, stream, true);
            return false;
        }
        if (stream.IsDoubleByte() || c->FirstByte() == kOpenBracket) {
            break;
        }
    }
    if (report != nullptr) {
        report->readingOpened = true;
    }
    if (c->FirstByte() == kOpenBracket) {
        c = Next(stream);
    }
    for (; c; c = Next(stream)) {
        const bool doubleByte = stream.IsDoubleByte() != 0;
        if (c->FirstByte() == kCloseBracket) {
            if (card.reading.IsEmpty()) {
                card.reading.Add(JpnChar::Single(' '));
            }
            if (report != nullptr) {
                report->readingClosed = true;
            }
            break;
        }
        if (doubleByte) {
            card.reading.Add(JpnChar::Double(c->bytes[0], c->bytes[1]));
        } else if (c->bytes[0] == kSeparator) {
            card.reading.Add(separator);
        } else {
            card.reading.Add(JpnChar::Single(c->bytes[0]));
        }
    }
    card.readingFlags.SetSize(card.reading.GetCount(), kReadingFlags);
    if (card.reading.IsEmpty()) {
        Fail(report, CardField::kReading, stream, !c);
        return false;
    }
    return true;
}

template <typename Stream>
bool ReadMeaning(Stream& stream, CCard& card, CardReadReport* report) {
    // The two characters after ']' (normally CR LF) are not part of the meaning.
    if (!stream.IsDoubleByte()) {
        Next(stream);
        if (!stream.IsDoubleByte()) {
            Next(stream);
        }
    }
    // Reused from card to card: a lesson's meanings are read one after another.
    thread_local std::string bytes;
    bytes.clear();
    bool separatorPending = false;
    bool noChar = false;
    if (!stream.IsDoubleByte()) {
        for (;;) {
            const std::optional<DecodedChar> c = Next(stream);
            if (!c) {
                noChar = true;
                break;
            }
            if (stream.IsDoubleByte()) {
                stream.StepBack(2);  // the next card's first character
                break;
            }
            const std::uint8_t b = c->bytes[0];
            if (b == '\r' || b == '\n') {
                continue;
            }
            if (separatorPending) {
                bytes += lessonformat::kSenseJoin;
                separatorPending = false;
            }
            if (b == kSeparator) {
                separatorPending = true;
            } else {
                bytes += static_cast<char>(b);
            }
        }
    }
    card.meaning = Cp1252ToUtf16(bytes);
    if (card.meaning.empty() && !separatorPending) {
        Fail(report, CardField::kMeaning, stream, noChar);
        return false;
    }
    return true;
}

template <typename Stream>
std::unique_ptr<CCard> ReadCardFrom(Stream& stream, JpnChar separator, CardReadReport* report) {
    auto card = std::make_unique<CCard>();
    const bool characters = ReadCharacters(stream, *card, report);
    const bool reading = ReadReading(stream, separator, *card, report);
    const bool meaning = ReadMeaning(stream, *card, report);
    card->valid = characters && reading && meaning ? 1 : 0;
    return card;
}

}  // namespace

std::unique_ptr<CCard> ReadCard(JpnInputStream& stream, JpnChar separator) {
    return ReadCard(stream, separator, nullptr);
}

std::unique_ptr<CCard> ReadCard(JpnInputStream& stream, JpnChar separator, CardReadReport* report) {
    // The EUC-family decoders are read without a virtual call per character.
    if (auto* big5 = dynamic_cast<BIG5InputStream*>(&stream)) {
        return ReadCardFrom(*big5, separator, report);
    }
    if (auto* euc = dynamic_cast<EUCInputStream*>(&stream)) {
        return ReadCardFrom(*euc, separator, report);
    }
    if (auto* gb = dynamic_cast<GBInputStream*>(&stream)) {
        return ReadCardFrom(*gb, separator, report);
    }
    if (auto* euck = dynamic_cast<EUCKInputStream*>(&stream)) {
        return ReadCardFrom(*euck, separator, report);
    }
    return ReadCardFrom(stream, separator, report);
}

CardStop ReadCardsUntilInvalid(JpnInputStream& stream, JpnChar separator,
                               const std::function<void(std::unique_ptr<CCard>)>& take) {
    for (;;) {
        CardStop stop;
        stop.cardStart = stream.Tell();
        std::unique_ptr<CCard> card = ReadCard(stream, separator, &stop.report);
        if (!card->valid) {
            return stop;
        }
        take(std::move(card));
    }
}
