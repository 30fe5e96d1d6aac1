/* Library blocks of the parameter-modifier and parameter-value blocks: they reach another
   block's parameter through its <Tag>_SetParam / <Tag>_GetParam function. */

/*Parameter Modifier*/
/* Writes x into the parameter while the enable signal s is at or above THRESHOLD. */
MEM_ATTRIBUTE void ParMod_fct(PARMODStruct *p, SVartyp x, SVartyp s)
{
  if (s < THRESHOLD || !p->fctaddr) return;
  p->fctaddr(p->parStruct, p->parId, (double)x);
}
/*END*/

/*Parameter Viewer*/
/* The parameter's value; 0 without target. */
MEM_ATTRIBUTE SVartyp ParView_fct(PARVIEWStruct *p)
{
  double value = 0;
  if (!p->fctaddr || p->fctaddr(p->parStruct, p->parId, &value) != 0) return 0;
  return (SVartyp)value;
}
/*END*/
