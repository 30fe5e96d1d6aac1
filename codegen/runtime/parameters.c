/* Library blocks of the parameter-modifier and parameter-value blocks: they reach another
   block's parameter through its <Tag>_SetParam / <Tag>_GetParam function, which take and give
   real values; in fixed point the signal is converted on the way. */

/*Parameter Modifier*/
#INSERTBLOCK /*Parameter value*/
/* Writes x into the parameter while the enable signal s is at or above THRESHOLD. */
MEM_ATTRIBUTE void ParMod_fct(PARMODStruct *p, SVartyp x, SVartyp s)
{
  if (s < THRESHOLD || !p->fctaddr) return;
  p->fctaddr(p->parStruct, p->parId, KX_ParamReal(x));
}
/*END*/

/*Parameter Viewer*/
#INSERTBLOCK /*Parameter value*/
/* The parameter's value; 0 without target. */
MEM_ATTRIBUTE SVartyp ParView_fct(PARVIEWStruct *p)
{
  double value = 0;
  if (!p->fctaddr || p->fctaddr(p->parStruct, p->parId, &value) != 0) return 0;
  return KX_ParamValue(value);
}
/*END*/
