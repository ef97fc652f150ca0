/*
 * Gives Variable its destructor out of line, with the default behaviour.
 */
#include "Variable.h"

Variable::~Variable() = default;
