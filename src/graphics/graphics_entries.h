// The graphics statements other folders reach and the graphics folder's dispatch-table entries.
#pragma once

namespace basic {

class Interpreter;
struct DispatchTables;

// LINE without INPUT after it: the graphics line, box or filled box (the statement folder
// owns the LINE token and hands the graphics form over).
void GraphicsLineStatement(Interpreter& interpreter);
void CircleStatement(Interpreter& interpreter);
void PaintStatement(Interpreter& interpreter);
void SymbolStatement(Interpreter& interpreter);
void GcursorStatement(Interpreter& interpreter);
// GET and PUT with "(" after the keyword (the file forms have "#" or a number there).
void GraphicsGetStatement(Interpreter& interpreter);
void GraphicsPutStatement(Interpreter& interpreter);
// HCOPY: no hard copy on this machine, whatever follows.
void HcopyStatement(Interpreter& interpreter);

void RegisterGraphicsStatements(DispatchTables& tables);
void RegisterGraphicsFunctions(DispatchTables& tables);

}  // namespace basic
