c the solver found no model
s UNSATISFIABLE
