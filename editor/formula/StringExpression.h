#pragma once

#include "editor/formula/Function.h"

#include <span>
#include <string_view>

namespace bilvor {

enum class TStringFunction { Upper, Lower, Copy, Pos, Length };

// "UPPER", "LOWER", ..., in the order of TStringFunction.
std::span<const std::string_view> StringFunctionNames();

// UPPER, LOWER and COPY give a String, POS and LENGTH an Integer. Positions and lengths count
// characters, not bytes of the UTF-8 text.
class TStringExpression : public TFunction {
public:
    TStringExpression(TStringFunction function, std::unique_ptr<TParameterList> parameters);
    bool ParametersValid() const override;
    std::string ReadString() const override;
    std::int64_t ReadInteger() const override;
    TValueType ValueType() const override;
    std::string ClassName() const override { return "TStringExpression"; }

private:
    TStringFunction function_;
};

} // namespace bilvor
