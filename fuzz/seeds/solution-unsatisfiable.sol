c only a comment
s UNSATISFIABLE
