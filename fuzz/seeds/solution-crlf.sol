s SATISFIABLE
v 2 2
v 1 -2
v 2
v r w0 w1
