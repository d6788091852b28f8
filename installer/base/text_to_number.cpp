#include "base/text_to_number.h"

#include "base/run_error.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace rigwell {

namespace {

// Past this an exponent makes every mantissa infinite or zero; it only keeps the count bounded.
constexpr long kExponentCap = 100000000;

int DigitValue(char ch, int base) {
    int d = -1;
    if (ch >= '0' && ch <= '9') d = ch - '0';
    else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
    return d < base ? d : -1;
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }
    char Peek() {
        SkipBlanks();
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    void Next() { ++pos_; }
    // Decimal digits, with blanks between them, appended to `out`; returns how many.
    int Digits(std::string& out) {
        int count = 0;
        while (DigitValue(Peek(), 10) >= 0) {
            out += text_[pos_];
            Next();
            ++count;
        }
        return count;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

double Checked(double value) {
    if (!std::isfinite(value)) throw RunError(kErrOverflow);
    return value;
}

double RadixNumber(Reader& in, int base) {
    double value = 0;
    for (int d; (d = DigitValue(in.Peek(), base)) >= 0; in.Next()) value = value * base + d;
    return Checked(value);
}

}  // namespace

double TextToNumber(std::string_view text) {
    Reader in(text);
    if (in.Peek() == '&') {
        in.Next();
        char kind = in.Peek();
        if (kind == 'H' || kind == 'h') {
            in.Next();
            return RadixNumber(in, 16);
        }
        if (kind == 'O' || kind == 'o') {
            in.Next();
            return RadixNumber(in, 8);
        }
        return 0;
    }
    std::string number;
    if (in.Peek() == '+' || in.Peek() == '-') {
        number += in.Peek();
        in.Next();
    }
    int digits = in.Digits(number);
    if (in.Peek() == '.') {
        number += '.';
        in.Next();
        digits += in.Digits(number);
    }
    if (digits == 0) return 0;
    if (in.Peek() == 'E' || in.Peek() == 'e') {
        in.Next();
        bool negative = false;
        if (in.Peek() == '+' || in.Peek() == '-') {
            negative = in.Peek() == '-';
            in.Next();
        }
        long exponent = 0;
        for (int d; (d = DigitValue(in.Peek(), 10)) >= 0; in.Next())
            exponent = exponent >= kExponentCap ? kExponentCap : exponent * 10 + d;
        number += 'e';
        number += negative ? "-" : "";
        number += std::to_string(exponent);
    }
    return Checked(std::strtod(number.c_str(), nullptr));
}

namespace {

template <class Int>
Int RoundedInto(double value, double low, double high) {
    double r = std::nearbyint(value);  // the default rounding mode takes halves to even
    if (!(r >= low && r <= high)) throw RunError(kErrOverflow);
    return static_cast<Int>(r);
}

}  // namespace

int16_t ToInt16(double value) { return RoundedInto<int16_t>(value, -32768.0, 32767.0); }
int32_t ToInt32(double value) { return RoundedInto<int32_t>(value, -2147483648.0, 2147483647.0); }

}  // namespace rigwell
