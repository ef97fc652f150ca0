s SATISFIABLE
v 3 4
v 0
v 0
v 0
v 1 -2 3 0
v r w0 w1
v r w1 w2
v r w2 w3
