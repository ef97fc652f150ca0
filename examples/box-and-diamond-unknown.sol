c w2 gives p1 and p2 no value
s SATISFIABLE
v 3 3
v -3 0
v 1 0
v 0
v r w0 w1
v r w0 w2
