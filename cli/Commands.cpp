/*
 * Builds the table of every subcommand, once, on the first call. The result is a function-local
 * static, so later calls share the same vector. The PDF command is included only when the program
 * is built with BILVOR_WITH_PDF.
 */
#include "cli/Commands.h"

#include "cli/AssignSymbolsCommand.h"
#include "cli/CheckCommand.h"
#include "cli/CreateCommand.h"
#include "cli/EvalCommand.h"
#include "cli/ExportDataCommand.h"
#include "cli/GetCommand.h"
#include "cli/ImportCommand.h"
#include "cli/InfoCommand.h"
#include "cli/KindsCommand.h"
#include "cli/NewCommand.h"
#ifdef BILVOR_WITH_PDF
#include "cli/PdfCommand.h"
#endif
#include "cli/RecalcCommand.h"
#include "cli/ResaveCommand.h"
#include "cli/ValidateCommand.h"
#include "cli/XlsxCommand.h"
#include "cli/XmlCommand.h"

namespace bilvor::cli {

const std::vector<TCliCommand>& AllCommands() {
    static const std::vector<TCliCommand> commands = {
        KindsCommand(),    InfoCommand(), ResaveCommand(), EvalCommand(),          GetCommand(),
        RecalcCommand(),   NewCommand(),  CreateCommand(), XmlCommand(),           ExportDataCommand(),
        ValidateCommand(), XlsxCommand(), CheckCommand(),  AssignSymbolsCommand(), ImportCommand(),
#ifdef BILVOR_WITH_PDF
        PdfCommand(),
#endif
    };
    return commands;
}

} // namespace bilvor::cli
