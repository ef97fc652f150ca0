c w2 makes neither p1 nor p2 true
s SATISFIABLE
v 3 3
v -3 0
v 1 0
v -1 -2 0
v r w0 w1
v r w0 w2
