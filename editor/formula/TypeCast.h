#pragma once

#include "editor/formula/Function.h"

namespace bilvor {

// OBJECT(x), STRING(x), FLOAT(x), INTEGER(x), BOOLEAN(x). Building one checks the target and the
// parameter, so that a cast that exists can always be read as its target.
class TTypeCast : public TFunction {
public:
    TTypeCast(TValueType target, std::unique_ptr<TParameterList> parameters);
    std::string ReadString() const override;
    double ReadFloat() const override;
    std::int64_t ReadInteger() const override;
    bool ReadBoolean() const override;
    THostObjectPtr ReadObject() const override;
    TValueType ValueType() const override { return target_; }
    std::string ClassName() const override { return "TTypeCast"; }

private:
    TValueType target_;
    TValueType source_ = TValueType::Object;
};

// Text conversions of the casts: a whole number with optional sign and leading blanks, also
// hexadecimal after "$" or "0x"; a decimal number with "."; "TRUE" or "FALSE" in any case.
std::int64_t TextToInteger(const std::string& text);
double TextToFloat(const std::string& text);
bool TextToBoolean(const std::string& text);

} // namespace bilvor
