c a model with three worlds: w0 sees w1 and w2
s SATISFIABLE
v 3 3
v -3 0
v 1 0
v -1 2 0
v r w0 w1
v r w0 w2
