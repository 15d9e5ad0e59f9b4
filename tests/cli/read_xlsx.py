"""Reads an .xlsx file with openpyxl, independently of the program that wrote it.

Prints one line per worksheet ("sheet", name), one per row given a height or hidden ("row", worksheet,
row, height in points or empty, hidden 1/0) and one per formula cell:
"formula", worksheet, cell, formula, cached value, value recomputed from the cached values of the
cells it reads. A reference to a worksheet or cell that does not exist, or to a cell holding a text,
is printed as "bad-reference" with the reason. Exit code 2 when openpyxl is missing.
"""
import sys
from decimal import ROUND_HALF_UP, Decimal

try:
    import openpyxl
    from openpyxl.formula import Tokenizer
    from openpyxl.utils.cell import range_boundaries
except ImportError:
    sys.exit(2)


def excel_round(value, digits):
    quantum = Decimal(1).scaleb(-int(digits))
    return float(Decimal(repr(value)).quantize(quantum, rounding=ROUND_HALF_UP))


def split_reference(text, current):
    if "!" not in text:
        return current, text
    sheet, cells = text.rsplit("!", 1)
    if sheet.startswith("'"):
        sheet = sheet[1:-1].replace("''", "'")
    return sheet, cells


class Reader:
    def __init__(self, path):
        self.formulas = openpyxl.load_workbook(path)
        self.values = openpyxl.load_workbook(path, data_only=True)
        self.problems = []

    def cell_values(self, sheet, cells, where):
        if sheet not in self.formulas.sheetnames:
            self.problems.append(f"{where}: no worksheet {sheet}")
            return [0.0]
        min_col, min_row, max_col, max_row = range_boundaries(cells)
        values = []
        for row in range(min_row, max_row + 1):
            for col in range(min_col, max_col + 1):
                written = self.formulas[sheet].cell(row=row, column=col).value
                cached = self.values[sheet].cell(row=row, column=col).value
                if isinstance(written, str) and not written.startswith("="):
                    self.problems.append(f"{where}: {sheet}!{cells} holds the text {written!r}")
                elif written is None:
                    self.problems.append(f"{where}: {sheet}!{cells} is empty")
                values.append(float(cached) if isinstance(cached, (int, float)) else 0.0)
        return values

    def recompute(self, sheet, formula, where):
        expression = []
        for token in Tokenizer(formula).items:
            if token.type == "OPERAND" and token.subtype == "RANGE":
                values = self.cell_values(*split_reference(token.value, sheet), where)
                expression.append(repr(values) if ":" in token.value else repr(values[0]))
            elif token.type == "OPERAND":
                expression.append(token.value)
            elif token.type == "FUNC" and token.subtype == "OPEN":
                expression.append({"SUM(": "_sum(", "ROUND(": "_round(", "IF(": "_if("}[token.value.upper()])
            elif token.type in ("FUNC", "PAREN"):
                expression.append(token.value)
            elif token.type == "SEP":
                expression.append(",")
            elif token.type in ("OPERATOR-INFIX", "OPERATOR-PREFIX"):
                operators = {"+": "+", "-": "-", "*": "*", "/": "/", "<": "<", ">": ">", "<=": "<=", ">=": ">=",
                             "=": "==", "<>": "!="}
                if token.value not in operators:
                    raise ValueError(f"{where}: operator {token.value}")
                expression.append(operators[token.value])
        namespace = {
            "_sum": lambda *items: sum(v for item in items for v in (item if isinstance(item, list) else [item])),
            "_round": excel_round,
            "_if": lambda condition, yes, no: yes if condition else no,
        }
        return eval("".join(expression), {"__builtins__": {}}, namespace)

    def report(self):
        for name in self.formulas.sheetnames:
            print(f"sheet\t{name}")
        for name in self.formulas.sheetnames:
            for number, dimension in sorted(self.formulas[name].row_dimensions.items()):
                if dimension.height is not None or dimension.hidden:
                    height = "" if dimension.height is None else repr(float(dimension.height))
                    print(f"row\t{name}\t{number}\t{height}\t{int(bool(dimension.hidden))}")
        for name in self.formulas.sheetnames:
            for row in self.formulas[name].iter_rows():
                for cell in row:
                    if isinstance(cell.value, str) and cell.value.startswith("="):
                        where = f"{name}!{cell.coordinate}"
                        cached = self.values[name][cell.coordinate].value
                        value = self.recompute(name, cell.value, where)
                        print(f"formula\t{name}\t{cell.coordinate}\t{cell.value}\t{cached!r}\t{value!r}")
        for problem in self.problems:
            print(f"bad-reference\t{problem}")


if __name__ == "__main__":
    Reader(sys.argv[1]).report()
