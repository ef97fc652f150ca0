s SATISFIABLE
v  2   2 
v	1  -2
v 1 2 -1 -2 3 0 4
v r w1 w0 extra
v r w0
