s SATISFIABLE
v 3 3
v 1 -2 3 -
v 1 -2 3
v 1 -2 -3 0
