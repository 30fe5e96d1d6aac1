/* Structures of the fuzzy controller in generated controller code. The knowledge base is either
   allocated and filled by the initialising function or, with USES_CONST_PARAMS, a set of
   constant tables the structure points at. The functions live in the library block of fuzzy.c.

   A set is its points: trapezoid (left foot, 0), (left top, h), (right top, h), (right foot, 0);
   triangle (left foot, 0), (peak, h), (right foot, 0); singleton (position, h). pre and con hold
   per rule (row) the set number of each input and output variable (0 none; a negative input
   entry is the negated set); w the rule weights (1 = 100 %). */
#ifndef FUZZY_H
#define FUZZY_H

#ifdef USES_CONST_PARAMS
#define KX_FC_TABLE const
#else
#define KX_FC_TABLE
#endif

#define FC_MAX_OUTPUTS 50
#define FC_MAX_SETS 20
#define FC_MAX_RULES 350

typedef struct { int n; KX_FC_TABLE SVartypPoint *p; } TFCSetStruct;
typedef struct { int n; KX_FC_TABLE TFCSetStruct *s; } TFCLingVarInStruct;
typedef struct { int n; KX_FC_TABLE TFCSetStruct *s; SVartyp defaultvalue; } TFCLingVarOutStruct;
typedef struct
{
  int nI, nO, nR;
  KX_FC_TABLE TFCLingVarInStruct *iL;
  KX_FC_TABLE TFCLingVarOutStruct *oL;
  KX_FC_TABLE char *pre;
  KX_FC_TABLE char *con;
  KX_FC_TABLE SVartyp *w;
  SVartyp steps; /* samples of the centroid */
  int inf;       /* 0 minimum (clipping), 1 product (scaling) */
  int defuzzy;   /* 0 centroid, 1 centroid with mirrored ends, 2 weighted mean, 3 first and
                    4 last highest set, 5 left and 6 right end of the first highest set's cut */
  int OnNoHitChooseDefault; /* no rule fired: 1 the default value, 0 the previous output */
  SVartyp held[FC_MAX_OUTPUTS]; /* the outputs of the previous call (0 before the first) */
} TFCStruct;

#endif
