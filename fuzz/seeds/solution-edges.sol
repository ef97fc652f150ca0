s SATISFIABLE
v 3 3
v 1 2 3 0
v -1 0
v 2
v r w0 w1
v r w0 w2
v r w0 w1
v r w2 w1
v r w9 w0
v r
v r w1
