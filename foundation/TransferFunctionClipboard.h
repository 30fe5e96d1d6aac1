#pragma once
// A transfer function as clipboard text, so that transfer-function dialogs (also of other
// programs that know the format) can exchange coefficients. Lines end with LF CR (in this order):
// "KONTRIX-UFK", m, n, b[0] .. b[m], a[0] .. a[n], Extra; reals in the general real text.
#include "foundation/TransferFunctionData.h"

#include <optional>
#include <string>
#include <string_view>

namespace velix {

class TUiServices;

inline constexpr const char* kTransferFunctionClipboardHeader = "KONTRIX-UFK";

// Empty when a degree lies above 20 or a value the text would carry is no finite number (the
// text could not be built: the paste could not read it back).
std::string TransferFunctionToClipboardText(const TTransFctData& data);

enum class TClipboardParse {
    Ok,
    Refused,  // no text, no line feed, wrong first line, degree outside 0 .. 20, lines missing
};

// Reads the text into data. A refusal leaves data unchanged; a line that is no valid number
// raises EConvertError, also with data unchanged.
TClipboardParse ParseTransferFunctionClipboardText(std::string_view text, TTransFctData& data);

// The paste operation: clipboardText is the clipboard's text (nothing when it holds none). A
// refusal shows message 1190 under caption 1007 with the error icon and returns false.
bool PasteTransferFunctionFromClipboard(TUiServices& ui, const std::optional<std::string>& clipboardText,
                                        TTransFctData& data);

}  // namespace velix
