c s UNSATISFIABLE
v s SATISFIABLE 2 2
v 2 2
v 1 -2 0
v -1 0
v r w0 w1
v r w1 w1
