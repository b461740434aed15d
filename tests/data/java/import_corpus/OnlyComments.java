package corpus;

/**
 * Only comments inside.
 */
public class OnlyComments {
  // Nothing here yet.

  /* Still nothing. */
}
