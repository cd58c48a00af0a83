// The control library's own translation unit: the code libraries, linked whole, bring the entry
// points (editor/control_module.cpp) and every class.
